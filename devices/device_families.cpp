/*
 * Fills the component factory with the device classes the program knows. There are 34 Register
 * calls, one per class, and each passes a name string spelled exactly like the class identifier.
 * The calls are grouped by device folder: breakers, control units, trip units, solid-state
 * breakers, transformer, relays, fuses and starters, then drawing tools.
 */
#include "devices/device_families.h"

#include "curves/component_class.h"
#include "devices/acb_trip_unit/klx_trip_unit.h"
#include "devices/acb_trip_unit/pqn_trip_unit.h"
#include "devices/acb_trip_unit_huv/huv_trip_unit.h"
#include "devices/control_unit/control_unit.h"
#include "devices/thermal_magnetic/thermal_magnetic.h"
#include "devices/transformer/transformer.h"
#include "devices/relay_dial/relay_dial.h"
#include "devices/relay_yd40k/relay_yd40k.h"
#include "devices/fuse_starter/fuse_starter.h"
#include "devices/solid_state_mccb/solid_state_mccb.h"
#include "devices/motor_relay/motor_relay.h"
#include "devices/thermal_magnetic/thermal_magnetic.h"
#include "devices/tools/tools.h"

// One line per family: a new family is its folder under devices/ plus its lines here.
void RegisterDeviceFamilies()
{
    using Factory = TTSNComponentFactory;
    // Thermal-magnetic breaker classes: MCCB, ELCB and MCB.
    Factory::Register<TTSNComponentClassMCCB_ThermalMagnetic>(u"TTSNComponentClassMCCB_ThermalMagnetic"_qs);
    Factory::Register<TTSNComponentClassELCB_ThermalMagnetic>(u"TTSNComponentClassELCB_ThermalMagnetic"_qs);
    Factory::Register<TTSNComponentClassMCB_ThermalMagnetic>(u"TTSNComponentClassMCB_ThermalMagnetic"_qs);
    // The control-unit classes, three carrying "_100_630AF" and five carrying "_630_6300AF" in
    // their names; all eight share TFormPropertyCtrlUnit as their dialog.
    Factory::Register<TTSNComponentClassCtrlUnit2_100_630AF>(u"TTSNComponentClassCtrlUnit2_100_630AF"_qs);
    Factory::Register<TTSNComponentClassCtrlUnit5_100_630AF>(u"TTSNComponentClassCtrlUnit5_100_630AF"_qs);
    Factory::Register<TTSNComponentClassCtrlUnit6_100_630AF>(u"TTSNComponentClassCtrlUnit6_100_630AF"_qs);
    Factory::Register<TTSNComponentClassCtrlUnit2_630_6300AF>(u"TTSNComponentClassCtrlUnit2_630_6300AF"_qs);
    Factory::Register<TTSNComponentClassCtrlUnit5_630_6300AF>(u"TTSNComponentClassCtrlUnit5_630_6300AF"_qs);
    Factory::Register<TTSNComponentClassCtrlUnit5P_630_6300AF>(u"TTSNComponentClassCtrlUnit5P_630_6300AF"_qs);
    Factory::Register<TTSNComponentClassCtrlUnit6_630_6300AF>(u"TTSNComponentClassCtrlUnit6_630_6300AF"_qs);
    Factory::Register<TTSNComponentClassCtrlUnit6P_630_6300AF>(u"TTSNComponentClassCtrlUnit6P_630_6300AF"_qs);
    // Trip-unit classes from the acb_trip_unit and acb_trip_unit_huv folders.
    Factory::Register<TTSNComponentClassTripUnit_KLX1L>(u"TTSNComponentClassTripUnit_KLX1L"_qs);
    Factory::Register<TTSNComponentClassTripUnit_KLX2R>(u"TTSNComponentClassTripUnit_KLX2R"_qs);
    Factory::Register<TTSNComponentClassTripUnit_PQN>(u"TTSNComponentClassTripUnit_PQN"_qs);
    Factory::Register<TTSNComponentClassTripUnit_HUVA>(u"TTSNComponentClassTripUnit_HUVA"_qs);
    Factory::Register<TTSNComponentClassTripUnit_HUVB>(u"TTSNComponentClassTripUnit_HUVB"_qs);
    // The two solid-state MCCB classes, told apart only by the frame range in their names.
    Factory::Register<TTSNComponentClassMCCB_SolidState_RZ_S_225_1600AF>(u"TTSNComponentClassMCCB_SolidState_RZ_S_225_1600AF"_qs);
    Factory::Register<TTSNComponentClassMCCB_SolidState_RZ_S_2000_3200AF>(u"TTSNComponentClassMCCB_SolidState_RZ_S_2000_3200AF"_qs);
    Factory::Register<TTSNComponentClassTransformer>(u"TTSNComponentClassTransformer"_qs);
    // Relay classes with OCR in their names, from the relay_dial and relay_yd40k folders among
    // others.
    Factory::Register<TTSNComponentClassOCR_WMT_A_B>(u"TTSNComponentClassOCR_WMT_A_B"_qs);
    Factory::Register<TTSNComponentClassOCR_WMT_C>(u"TTSNComponentClassOCR_WMT_C"_qs);
    Factory::Register<TTSNComponentClassOCR_R>(u"TTSNComponentClassOCR_R"_qs);
    Factory::Register<TTSNComponentClassOCR_YD40K>(u"TTSNComponentClassOCR_YD40K"_qs);
    // The fuse and starter classes; their dialogs are the TFormProperty subclasses of the same
    // names in the fuse_starter folder.
    Factory::Register<TTSNComponentClassMVPF>(u"TTSNComponentClassMVPF"_qs);
    Factory::Register<TTSNComponentClassLVPF>(u"TTSNComponentClassLVPF"_qs);
    Factory::Register<TTSNComponentClassOLR>(u"TTSNComponentClassOLR"_qs);
    Factory::Register<TTSNComponentClassMMS>(u"TTSNComponentClassMMS"_qs);
    Factory::Register<TTSNComponentClassCMC>(u"TTSNComponentClassCMC"_qs);
    Factory::Register<TTSNComponentClassOCR_NVLR>(u"TTSNComponentClassOCR_NVLR"_qs);
    // Drawing tools registered like devices: line, cross mark, circle mark, text and custom curve.
    Factory::Register<TTSNComponentClassTools_Line>(u"TTSNComponentClassTools_Line"_qs);
    Factory::Register<TTSNComponentClassTools_CrossMark>(u"TTSNComponentClassTools_CrossMark"_qs);
    Factory::Register<TTSNComponentClassTools_CircleMark>(u"TTSNComponentClassTools_CircleMark"_qs);
    Factory::Register<TTSNComponentClassTools_Text>(u"TTSNComponentClassTools_Text"_qs);
    // The name string must stay identical to the class name, so that a stored class name and the
    // registered name agree.
    Factory::Register<TTSNComponentClassTools_CustomCurve>(u"TTSNComponentClassTools_CustomCurve"_qs);
}
