#pragma once

// Number texts shared by the control-unit classes and their dialog: those of every trip-unit family.

#include "devices/kits/setting_texts.h"

namespace ControlUnitTexts {
using namespace SettingTexts;
} // namespace ControlUnitTexts
