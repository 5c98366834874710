#include "devices/device_families.h"

#include "curves/component_class.h"
#include "devices/thermal_magnetic/thermal_magnetic.h"
#include "devices/transformer/transformer.h"

// One line per family: a new family is its folder under devices/ plus its lines here.
void RegisterDeviceFamilies()
{
    using Factory = TTSNComponentFactory;
    Factory::Register<TTSNComponentClassMCCB_ThermalMagnetic>(u"TTSNComponentClassMCCB_ThermalMagnetic"_qs);
    Factory::Register<TTSNComponentClassELCB_ThermalMagnetic>(u"TTSNComponentClassELCB_ThermalMagnetic"_qs);
    Factory::Register<TTSNComponentClassMCB_ThermalMagnetic>(u"TTSNComponentClassMCB_ThermalMagnetic"_qs);
    Factory::Register<TTSNComponentClassTransformer>(u"TTSNComponentClassTransformer"_qs);
}
