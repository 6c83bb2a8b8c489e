// The objects of a Wilson-Cowan circuit drawn on its layout: population units with an
// excitatory (E) and an inhibitory (I) part, weighted connexions between unit parts, and
// markers that attach a shared stimulus to a unit part.
//
// Parts are named two ways: connexions, unit fields and the manual stimulus index them
// 0 = E, 1 = I; markers and trace lookups flag them 1 = E, 0 = I. All geometry scales with
// the owning model's unit size s, the diameter of one part's circle.
#pragma once

#include "views/ViewItem.h"

#include <cstdint>

class CStim;
class CWilCowData;

enum WilCowPart : int { WC_E = 0, WC_I = 1 };
// The weight types a unit keeps for its own coupling, in the unit's array.
enum WilCowSelfWeight : int { WC_EE = 0, WC_EI = 1, WC_IE = 2, WC_II = 3 };
// 0: E and I parts, 1: E part only, 2: I part only.
enum WilCowKind : std::int32_t { WC_KIND_EI = 0, WC_KIND_E = 1, WC_KIND_I = 2 };

constexpr int kWilCowWeightTypes = 26; // "a" to "z"
constexpr int kWilCowDefaultUnitSize = 30;

// A marker's part flag (1 = E, 0 = I) as a part index, and back.
constexpr int PartOfFlag(int flag)
{
    return flag ? WC_E : WC_I;
}
constexpr int FlagOfPart(int part)
{
    return part == WC_E ? 1 : 0;
}

// The part of the layout a drawing or hit test needs of the model.
class CWilCowOwned : public CViewItem {
public:
    // The owning model, set when the object is added to it; null leaves the default size.
    const CWilCowData* m_pOwner = nullptr;
    int UnitSize() const;
};

class CWilCowUnit : public CWilCowOwned {
    DECLARE_SERIAL(CWilCowUnit)
public:
    static constexpr std::int32_t kVersion = 1;
    CWilCowUnit();
    void Serialize(CArchive& ar) override;

    void Draw(CDC& dc, int index) override;
    CRect GetRect() const override;
    // With the number written above it.
    CRect GetDrawRect() const override;
    void GetMargins(int& top, int& bottom, int& left, int& right) const override;
    // The centre is the point MoveCentreTo places: the middle of an E+I unit, the circle
    // of an E-only or I-only one, so that snapping a snapped unit leaves it where it is.
    CPoint GetCentre() const override;
    void MoveCentreTo(int cx, int cy) override;

    CPoint GetEAnchor() const;
    CPoint GetIAnchor() const;
    CPoint Anchor(int part) const { return part == WC_E ? GetEAnchor() : GetIAnchor(); }
    // The part (WC_E or WC_I) under a layout point, -1 outside the unit.
    int PartAt(CPoint pt) const;
    bool IsEqual(const CWilCowUnit& other) const;
    // The fill colour of a part's present activity on the model's activity scale.
    COLORREF GetActivityColour(int part) const;
    COLORREF GetActivityColourE() const { return GetActivityColour(WC_E); }
    COLORREF GetActivityColourI() const { return GetActivityColour(WC_I); }

    // Run state: activities, this step's stimulus sum, tonic input plus stimulus.
    double m_dAct[2] = {0.2, 0.2};
    double m_dStimIn[2] = {0.0, 0.0};
    double m_dDrive[2] = {0.0, 0.0};
    // Parameters, by part.
    COLORREF m_crLine[2] = {0x00C000, 0x0000C0};
    COLORREF m_crFill[2] = {0xA0FFA0, 0xA0A0FF};
    double m_dInit[2] = {0.2, 0.2};
    std::int32_t m_nWeight[4] = {0, 1, 2, 3}; // WilCowSelfWeight order
    double m_dTau[2] = {8.0, 8.0};            // ms
    double m_dSlope[2] = {1.3, 2.0};
    double m_dThreshold[2] = {4.0, 3.7};
    double m_dTonic[2] = {1.7, 0.0};
    std::int32_t m_nKind = WC_KIND_EI;
};

class CWilCowCx : public CWilCowOwned {
    DECLARE_SERIAL(CWilCowCx)
public:
    static constexpr std::int32_t kVersion = 1;
    CWilCowCx() = default;
    CWilCowCx(int source, int target, int sourcePart, int targetPart, int weightType);
    void Serialize(CArchive& ar) override;

    void Draw(CDC& dc, int index) override;
    // The weight badge, which is also where a click takes the connexion.
    CRect GetRect() const override;
    // The line's two ends: s/2 out from the source anchor, s/2 + 2 + s/4 short of the
    // target anchor.
    void GetLine(CPoint& from, CPoint& to) const;
    // Everything the connexion draws on: its line and its badge.
    CRect GetDrawRect() const override;
    bool SameEnds(const CWilCowCx& other) const;

    std::int32_t m_nSource = -1;
    std::int32_t m_nTarget = -1;
    std::int32_t m_nSourcePart = WC_E;
    std::int32_t m_nTargetPart = WC_E;
    std::int32_t m_nWeightType = 0;
};

class CWilCowStim : public CWilCowOwned {
    DECLARE_SERIAL(CWilCowStim)
public:
    static constexpr std::int32_t kVersion = 1;
    CWilCowStim() = default;
    void Serialize(CArchive& ar) override;

    void Draw(CDC& dc, int index) override;
    CRect GetRect() const override;
    // With the line from its part.
    CRect GetDrawRect() const override;
    // Turns the marker towards a layout point, at distance s from its part.
    void SetPos(int px, int py) override;
    // Where the marker is drawn: s from the part's anchor in the offset's direction.
    CPoint MarkerPoint() const;

    CWilCowUnit* m_pUnit = nullptr; // the owning model's; not owned
    std::int32_t m_nPartFlag = 1;   // 1 = E, 0 = I
    std::int32_t m_nDx = 0;
    std::int32_t m_nDy = -3;
    CStim* m_pStim = nullptr; // the owning model's; not owned
    // As read from a file, until the model resolves them.
    std::int32_t m_nUnitIndex = -1;
    std::int32_t m_nStimIndex = -1;
};
