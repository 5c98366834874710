#include "curves/component_class.h"

// The component classes shipped with the program, registered under the names of the factory table.
// Each family adds its line here when its code lands; a pair whose class is missing yields no class.
void TTSNComponentFactory::RegisterBuiltInClasses() {}
