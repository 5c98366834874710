/*
 * Maps between the 256 entries of the indexed palette and 0xAARRGGBB colours, both ways. The
 * palette is built once, on first use: ten fixed entries, 240 entries computed from a hue circle,
 * and six greys. The reverse lookup converts every palette entry and the query colour to CIE
 * L*a*b* through XYZ, with no gamma expansion. It then returns the index with the smallest
 * CIEDE2000 distance. Red and blue are swapped before each conversion, because ToXyz reads the
 * lowest byte as red while the palette stores red in the third byte.
 */
#include "output/dxf/dxf.h"

#include <array>
#include <cmath>
#include <numbers>

// The 256-colour index palette. Indices 10 to 249 run round the hue circle in steps of 15 degrees,
// ten entries a hue: five brightness levels, each as the pure hue and as its half-white pastel.
// Index 7 (white or black by background) is stored as black, as index 0 ("by block").

namespace {

using TPalette = std::array<quint32, 256>;

quint32 Rgb(int aintRed, int aintGreen, int aintBlue)
{
    // Alpha is always set to 0xFF. The channels are shifted without masking, so each must already
    // be in 0..255.
    return 0xFF000000u | quint32(aintRed) << 16 | quint32(aintGreen) << 8 | quint32(aintBlue);
}

TPalette BuildPalette()
{
    TPalette arrPalette{};
    // The first ten indices are fixed. Index 7 is stored as black, the same as index 0.
    const std::array<quint32, 10> arrFixed = {Rgb(0, 0, 0),     Rgb(255, 0, 0),   Rgb(255, 255, 0), Rgb(0, 255, 0),
                                              Rgb(0, 255, 255), Rgb(0, 0, 255),   Rgb(255, 0, 255), Rgb(0, 0, 0),
                                              Rgb(128, 128, 128), Rgb(192, 192, 192)};
    std::copy(arrFixed.begin(), arrFixed.end(), arrPalette.begin());
    // Each level covers two neighbouring steps. The even step is the pure hue and the odd step is
    // its pastel.
    constexpr std::array<int, 5> carrLevels = {255, 165, 127, 76, 38};
    for (int intIndex = 10; intIndex < 250; ++intIndex) {
        // Worked example for index 20: hue 15, step 0 and level 255, so sector 0 with F 0.25 gives
        // (255, 63, 0). Index 11 is step 1, the pastel of hue 0, and gives (255, 127, 127).
        const int intHue = (intIndex - 10) / 10 * 15;
        const int intStep = (intIndex - 10) % 10;
        const double dblLevel = carrLevels[std::size_t(intStep / 2)];
        // Six 60-degree sectors. F is the position inside the sector, and it moves one channel
        // linearly between 0 and 1.
        const int intSector = intHue / 60;
        const double dblF = (intHue % 60) / 60.0;
        double dblR = 0, dblG = 0, dblB = 0;
        switch (intSector) {
        case 0: dblR = 1; dblG = dblF; break;
        case 1: dblR = 1 - dblF; dblG = 1; break;
        case 2: dblG = 1; dblB = dblF; break;
        case 3: dblG = 1 - dblF; dblB = 1; break;
        case 4: dblR = dblF; dblB = 1; break;
        default: dblR = 1; dblB = 1 - dblF; break;
        }
        auto Channel = [&](double adblShare) {
            const int intFull = int(std::floor(dblLevel * adblShare));
            // The pastel lies halfway between the level and the pure channel, using integer
            // division. For index 249 (hue 345, level 38, blue share 0.25) pure blue is 9, pastel
            // blue is (38 + 9) / 2 = 23, and the result is (38, 19, 23).
            return intStep % 2 == 0 ? intFull : (int(dblLevel) + intFull) / 2;
        };
        arrPalette[std::size_t(intIndex)] = Rgb(Channel(dblR), Channel(dblG), Channel(dblB));
    }
    // Indices 250 to 255 are greys, from dark to full white.
    const std::array<int, 6> arrGreys = {51, 80, 105, 130, 190, 255};
    for (int i = 0; i < 6; ++i)
        arrPalette[std::size_t(250 + i)] = Rgb(arrGreys[std::size_t(i)], arrGreys[std::size_t(i)], arrGreys[std::size_t(i)]);
    return arrPalette;
}

const TPalette& Palette()
{
    // A function-local static, so the table is built once, on the first call. The language makes
    // its initialisation thread-safe.
    static const TPalette carrPalette = BuildPalette();
    return carrPalette;
}

struct TLab
{
    double L, a, b;
};

// The lowest byte is red, then green, then blue (the layout of the colour values the program
// stores); no gamma expansion.
void ToXyz(quint32 aintColor, double& adblX, double& adblY, double& adblZ)
{
    // Only the low three bytes are read, so alpha never affects the distance. The rows are the
    // linear sRGB-to-XYZ matrix for a D65 white.
    const double dblR = (aintColor & 0xFF) / 255.0;
    const double dblG = ((aintColor >> 8) & 0xFF) / 255.0;
    const double dblB = ((aintColor >> 16) & 0xFF) / 255.0;
    adblX = 0.4124 * dblR + 0.3576 * dblG + 0.1805 * dblB;
    adblY = 0.2126 * dblR + 0.7152 * dblG + 0.0722 * dblB;
    adblZ = 0.0193 * dblR + 0.1192 * dblG + 0.9505 * dblB;
}

double LabF(double adblT)
{
    constexpr double cdblThreshold = (6.0 / 29.0) * (6.0 / 29.0) * (6.0 / 29.0);
    // The standard piecewise L*a*b* function: the cube root above (6/29)^3 and a line below it.
    // Zero maps to 16/116, so black comes out with L 0.
    return adblT > cdblThreshold ? std::cbrt(adblT) : 7.787 * adblT + 16.0 / 116.0;
}

TLab ToLab(quint32 aintColor)
{
    // The reference white is full white passed through the same matrix (X 0.9505, Y 1, Z 1.089).
    // Full white therefore maps to exactly L 100, a 0, b 0.
    static const auto carrWhite = [] {
        std::array<double, 3> arrWhite{};
        ToXyz(0xFFFFFFFFu, arrWhite[0], arrWhite[1], arrWhite[2]);
        return arrWhite;
    }();
    double dblX = 0, dblY = 0, dblZ = 0;
    ToXyz(aintColor, dblX, dblY, dblZ);
    const double dblFx = LabF(dblX / carrWhite[0]);
    const double dblFy = LabF(dblY / carrWhite[1]);
    const double dblFz = LabF(dblZ / carrWhite[2]);
    return {116.0 * dblFy - 16.0, 500.0 * (dblFx - dblFy), 200.0 * (dblFy - dblFz)};
}

double Degrees(double adblRadians)
{
    return adblRadians * 180.0 / std::numbers::pi;
}

double Radians(double adblDegrees)
{
    return adblDegrees * std::numbers::pi / 180.0;
}

// CIEDE2000 with kL = kC = kH = 1.
double DeltaE2000(const TLab& aobjA, const TLab& aobjB)
{
    const double dblC1 = std::hypot(aobjA.a, aobjA.b);
    const double dblC2 = std::hypot(aobjB.a, aobjB.b);
    const double dblCMean = (dblC1 + dblC2) / 2.0;
    const double dblC7 = std::pow(dblCMean, 7.0);
    const double dblG = 0.5 * (1.0 - std::sqrt(dblC7 / (dblC7 + std::pow(25.0, 7.0))));
    const double dblA1 = (1.0 + dblG) * aobjA.a;
    const double dblA2 = (1.0 + dblG) * aobjB.a;
    const double dblC1p = std::hypot(dblA1, aobjA.b);
    const double dblC2p = std::hypot(dblA2, aobjB.b);
    // Hue is undefined when both components are zero, and it is taken as 0 then. Other angles are
    // wrapped into 0..360.
    auto Hue = [](double adblB, double adblA) {
        if (adblB == 0.0 && adblA == 0.0)
            return 0.0;
        const double dblH = Degrees(std::atan2(adblB, adblA));
        return dblH < 0 ? dblH + 360.0 : dblH;
    };
    const double dblH1 = Hue(aobjA.b, dblA1);
    const double dblH2 = Hue(aobjB.b, dblA2);

    const double dblDL = aobjB.L - aobjA.L;
    const double dblDC = dblC2p - dblC1p;
    double dblDh = 0.0;
    // When either chroma is zero, the hue difference stays 0, so only lightness and chroma count.
    if (dblC1p * dblC2p != 0.0) {
        dblDh = dblH2 - dblH1;
        // Takes the short way round the circle. For h1 350 and h2 10 the raw difference is -340,
        // which becomes +20.
        if (dblDh > 180.0)
            dblDh -= 360.0;
        else if (dblDh < -180.0)
            dblDh += 360.0;
    }
    const double dblDH = 2.0 * std::sqrt(dblC1p * dblC2p) * std::sin(Radians(dblDh / 2.0));

    const double dblLMean = (aobjA.L + aobjB.L) / 2.0;
    const double dblCpMean = (dblC1p + dblC2p) / 2.0;
    // The sum stays unhalved when a chroma is zero. Across 0 degrees, 350 and 10 sum to 360, which
    // is not below 360, so the mean becomes (360 - 360) / 2 = 0.
    double dblHMean = dblH1 + dblH2;
    if (dblC1p * dblC2p != 0.0) {
        if (std::abs(dblH1 - dblH2) <= 180.0)
            dblHMean /= 2.0;
        else
            dblHMean = dblHMean < 360.0 ? (dblHMean + 360.0) / 2.0 : (dblHMean - 360.0) / 2.0;
    }
    // T weights the hue term by hue angle. dTheta peaks at a mean hue of 275 and feeds the
    // rotation term RT, which couples chroma and hue differences.
    const double dblT = 1.0 - 0.17 * std::cos(Radians(dblHMean - 30.0)) + 0.24 * std::cos(Radians(2.0 * dblHMean)) +
                        0.32 * std::cos(Radians(3.0 * dblHMean + 6.0)) - 0.20 * std::cos(Radians(4.0 * dblHMean - 63.0));
    const double dblDTheta = 30.0 * std::exp(-std::pow((dblHMean - 275.0) / 25.0, 2.0));
    const double dblCp7 = std::pow(dblCpMean, 7.0);
    const double dblRC = 2.0 * std::sqrt(dblCp7 / (dblCp7 + std::pow(25.0, 7.0)));
    const double dblL50 = (dblLMean - 50.0) * (dblLMean - 50.0);
    const double dblSL = 1.0 + 0.015 * dblL50 / std::sqrt(20.0 + dblL50);
    const double dblSC = 1.0 + 0.045 * dblCpMean;
    const double dblSH = 1.0 + 0.015 * dblCpMean * dblT;
    const double dblRT = -std::sin(Radians(2.0 * dblDTheta)) * dblRC;
    const double dblL = dblDL / dblSL;
    const double dblC = dblDC / dblSC;
    const double dblH = dblDH / dblSH;
    return std::sqrt(dblL * dblL + dblC * dblC + dblH * dblH + dblRT * dblC * dblH);
}

// The stored palette is 0xAARRGGBB; the distance reads the lowest byte as red.
quint32 SwapRedBlue(quint32 aintColor)
{
    return (aintColor & 0xFF00FF00u) | (aintColor & 0xFFu) << 16 | (aintColor >> 16 & 0xFFu);
}

} // namespace

quint32 TKVLDxf::ColorNoToRGB(int aintIndex)
{
    // Out-of-range indices give index 0's black rather than failing.
    if (aintIndex < 0 || aintIndex > 255)
        return Palette()[0];
    return Palette()[std::size_t(aintIndex)];
}

int TKVLDxf::RGBToColorNo(quint32 aintColor)
{
    // The L*a*b* values of the palette are computed once and reused for every lookup.
    static const auto carrLabs = [] {
        std::array<TLab, 256> arrLabs{};
        for (std::size_t i = 0; i < arrLabs.size(); ++i)
            arrLabs[i] = ToLab(SwapRedBlue(Palette()[i]));
        return arrLabs;
    }();
    // The query's alpha byte is ignored, because ToXyz reads only the low three bytes after the
    // swap.
    const TLab objColor = ToLab(SwapRedBlue(aintColor));
    // The strict comparison keeps the first minimum, so ties go to the lower index. A black query
    // matches index 0 before index 7.
    int intBest = 0;
    double dblBest = std::numeric_limits<double>::max();
    for (int i = 0; i < 256; ++i) {
        const double dblDistance = DeltaE2000(objColor, carrLabs[std::size_t(i)]);
        if (dblDistance < dblBest) {
            dblBest = dblDistance;
            intBest = i;
        }
    }
    return intBest;
}
