// The connection matrices deleted, which synapse types' connexions are drawn, the
// connexions straightened, and the random variation of connexion strengths
// (NetworkMatrixOps.cpp). A part of CNetworkData.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

class CNetworkData;

// Which synapse types' connexions are drawn: per kind (spiking, non-spiking, electrical)
// and letter, 1 shown.
struct ShownCxTypes {
    std::array<std::array<std::int32_t, 26>, 3> shown{};
    bool operator==(const ShownCxTypes&) const = default;
};

// How connexion strengths vary at random, in percent of the nominal strength: the range
// (lower, upper), the standard deviation, the mode (0 uniform, 1 logarithmic, 2 normal)
// and the type letters of each kind (spiking, non-spiking, electrical) that vary.
struct RandomStrengthPercent {
    double upper = 75;
    double lower = 25;
    double sd = 1;
    int mode = 0;
    QString letters[3];
};

class NetworkMatrixEditing {
public:
    // Matrix i's connexions go (a copy applied at probability 0), then the record; a bad
    // index does nothing. DeleteAllMatrices removes them from the last to the first.
    void RemoveMatrixEntry(int i);
    void DeleteAllMatrices();
    // Whether some letter of the kind (0-2) is shown, of any kind, and whether some is hidden.
    bool AnyCxTypeShown(int kind) const;
    bool AnyCxTypeShown() const;
    bool AnyCxTypeHidden() const;
    // "Hide all": with any type of any kind shown all 78 are hidden, else all shown.
    // "Hide electrical": the same over the electrical kind alone.
    void ToggleHideAllCx();
    void ToggleHideElectricalCx();
    ShownCxTypes GetShownCxTypes() const;
    void SetShownCxTypes(const ShownCxTypes& shown);
    // Every connexion drawn as a straight line (its bend nodes dropped).
    void StraightenAllCx();
    // The random-strength settings in percent, as the dialog shows them; taking them back
    // stores the fractions and gives every connexion a new strength factor.
    RandomStrengthPercent GetRandomStrengthPercent() const;
    void SpecifyRandomStrength(const RandomStrengthPercent& percent);

protected:
    NetworkMatrixEditing() = default;
    ~NetworkMatrixEditing() = default;

private:
    CNetworkData& Net();
    const CNetworkData& Net() const;
};
