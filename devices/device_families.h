#pragma once

// Registers the component class of every device family shipped with the program under the name the
// factory table gives it. Explicit rather than from static initialisers, which the linker would drop
// out of the static library. Safe to call more than once.
void RegisterDeviceFamilies();
