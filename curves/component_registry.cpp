#include "curves/component_class.h"
#include "curves/thermal_magnetic.h"

// The component classes shipped with the program, registered under the names of the factory table.
// Each family adds its line here when its code lands; a pair whose class is missing yields no class.
void TTSNComponentFactory::RegisterBuiltInClasses()
{
    Register<TTSNComponentClassMCCB_ThermalMagnetic>(u"TTSNComponentClassMCCB_ThermalMagnetic"_qs);
    Register<TTSNComponentClassELCB_ThermalMagnetic>(u"TTSNComponentClassELCB_ThermalMagnetic"_qs);
    Register<TTSNComponentClassMCB_ThermalMagnetic>(u"TTSNComponentClassMCB_ThermalMagnetic"_qs);
}
