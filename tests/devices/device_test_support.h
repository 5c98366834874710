#pragma once

// The shipped-catalogue helpers of the device tests live in one header; this name is kept for the
// tests that include it.

#include "devices/shipped_component_support.h"
