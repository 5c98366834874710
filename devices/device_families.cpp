#include "devices/device_families.h"

#include "curves/component_class.h"
#include "devices/control_unit/control_unit.h"
#include "devices/thermal_magnetic/thermal_magnetic.h"
#include "devices/transformer/transformer.h"

// One line per family: a new family is its folder under devices/ plus its lines here.
void RegisterDeviceFamilies()
{
    using Factory = TTSNComponentFactory;
    Factory::Register<TTSNComponentClassMCCB_ThermalMagnetic>(u"TTSNComponentClassMCCB_ThermalMagnetic"_qs);
    Factory::Register<TTSNComponentClassELCB_ThermalMagnetic>(u"TTSNComponentClassELCB_ThermalMagnetic"_qs);
    Factory::Register<TTSNComponentClassMCB_ThermalMagnetic>(u"TTSNComponentClassMCB_ThermalMagnetic"_qs);
    Factory::Register<TTSNComponentClassCtrlUnit2_100_630AF>(u"TTSNComponentClassCtrlUnit2_100_630AF"_qs);
    Factory::Register<TTSNComponentClassCtrlUnit5_100_630AF>(u"TTSNComponentClassCtrlUnit5_100_630AF"_qs);
    Factory::Register<TTSNComponentClassCtrlUnit6_100_630AF>(u"TTSNComponentClassCtrlUnit6_100_630AF"_qs);
    Factory::Register<TTSNComponentClassCtrlUnit2_630_6300AF>(u"TTSNComponentClassCtrlUnit2_630_6300AF"_qs);
    Factory::Register<TTSNComponentClassCtrlUnit5_630_6300AF>(u"TTSNComponentClassCtrlUnit5_630_6300AF"_qs);
    Factory::Register<TTSNComponentClassCtrlUnit5P_630_6300AF>(u"TTSNComponentClassCtrlUnit5P_630_6300AF"_qs);
    Factory::Register<TTSNComponentClassCtrlUnit6_630_6300AF>(u"TTSNComponentClassCtrlUnit6_630_6300AF"_qs);
    Factory::Register<TTSNComponentClassCtrlUnit6P_630_6300AF>(u"TTSNComponentClassCtrlUnit6P_630_6300AF"_qs);
    Factory::Register<TTSNComponentClassTransformer>(u"TTSNComponentClassTransformer"_qs);
}
