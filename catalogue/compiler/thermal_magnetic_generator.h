#pragma once

#include <memory>

class TKVLDataObjectDictionary;

// The thermal release of one band edge, tripping from cold. Heating of the
// release follows theta(t) = theta_end * (1 - exp(-t / tau)) with theta_end
// proportional to the square of the current, and it trips when theta reaches
// the level that a current of Pickup x In would only approach. Hence
//   t = tau * ln(m^2 / (m^2 - k^2))      for m = I / In above k = Pickup,
// which tends to the adiabatic I^2t = const law (t ~ tau * k^2 / m^2) at high
// currents and never trips at or below the pick-up.
struct TThermalRelease
{
    double mdblPickup = 0;       // k, multiple of In
    double mdblTimeConstant = 0; // tau, seconds

    // Seconds to trip at m x In; infinity at or below the pick-up.
    double TripTime(double adblMultiple) const;
    // The multiple of In that trips in exactly adblTime seconds.
    double MultipleAt(double adblTime) const;
};

// The generator named "ThermalMagnetic" in catalogue sources: expands the
// characteristic parameters of a thermal-magnetic breaker series into the
// data its component class reads (rated-current and instantaneous-trip lists,
// and one "Plot" entry per rating and setting with Min, Center and Max point
// arrays in chart coordinates). Parameters that would put a curve outside its
// standard's limits are refused with TCatalogueParameterError.
std::unique_ptr<TKVLDataObjectDictionary>
GenerateThermalMagneticData(const TKVLDataObjectDictionary& aobjParameters);
