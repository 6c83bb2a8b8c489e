// How the network's layout is shown and what a student may do with it: the puzzle
// permissions, the grid, the drawing and colour settings, which connexions are shown by
// type, the colour palettes and the sections the configuration dialog shows.
#pragma once

#include "platform/Types.h"

#include <array>
#include <cstdint>

// The puzzle dialog's check boxes, in the order of its form.
enum NetworkPuzzleControl {
    IDC_NET_ALLOW_ADD_DEL = 1650,
    IDC_NET_ALLOW_CONNEXIONS,
    IDC_NET_ALLOW_DRUGS,
    IDC_NET_ALLOW_TRACES,
    IDC_NET_ALLOW_NEURON_PROPS,
    IDC_NET_ALLOW_SYN_TYPES,
    IDC_NET_ALLOW_SWITCH_DISPLAY,
    IDC_NET_ALLOW_ZAP,
    IDC_NET_LOCK_CONFIG,
    IDC_NET_FULL_SPIN_EDIT,
};

// Which synapse types' connexions are drawn: per kind (spiking, non-spiking, electrical)
// and letter, 1 shown.
struct ShownCxTypes {
    std::array<std::array<std::int32_t, 26>, 3> shown{};
    bool operator==(const ShownCxTypes&) const = default;
};

struct NetworkLayoutSettings {
    static constexpr int kPuzzle = 10;
    static constexpr int kSections = 6;
    static constexpr int kPalettes = 3;
    static constexpr int kPaletteColours = 14;
    static constexpr int kMinGrid = 10;
    static constexpr int kMaxGrid = 200;
    static constexpr int kTypeLetters = 26; // the synapse types a to z

    // The puzzle settings, by their place in m_bPuzzle; 1: allowed.
    enum Puzzle {
        kAllowAddDel,
        kAllowConnexions,
        kAllowDrugs,
        kAllowTraces,
        kAllowNeuronProps,
        kAllowSynTypes,
        kAllowSwitchDisplay,
        kAllowZap,
        kAllowGroupCopy, // not stored
        kPuzzleSpare
    };
    // The sections of the control pane and the results view that the view configuration
    // shows, by their place in m_bSections.
    enum Section {
        kSectionStimTypes,
        kSectionStimAddDel,
        kSectionTriggerMode,
        kSectionDisplayMode,
        kSectionSpikeFreq,
        kSectionManualStim
    };

    NetworkLayoutSettings();

    std::int32_t m_bPuzzle[kPuzzle] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

    // Grid.
    std::int32_t m_bShowGrid = 1;
    std::int32_t m_bSnapToGrid = 1;
    std::int32_t m_nGridSpacing = 50;
    int m_nLayoutOrigin = 10;
    int m_nGridColumns = INT32_MAX; // grid lines last drawn; not stored
    int m_nGridRows = INT32_MAX;
    // The half spacing a group's sides snap to; 0 without snap to grid.
    int GroupSnap() const;

    // Drawing.
    std::int32_t m_bNeuronDrawing = 1;
    double m_dColourTop = -40.0;
    double m_dColourBottom = -70.0;
    std::int32_t m_bSingleColour = 0;
    COLORREF m_crShadeBase = 0xFF5201;
    double m_dHebbDisplayHigh = 4.0;
    double m_dHebbDisplayLow = -1.0;
    std::int32_t m_bColourByType = 1;
    std::int32_t m_bCxVisible[4][kTypeLetters];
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
    std::int32_t m_nDrawingScale = 12;
    std::int32_t m_bShowDescriptionText = 0;
    std::int32_t m_bShowStimBox = 1;
    COLORREF m_crPalettes[kPalettes][kPaletteColours];

    // Configuration dialog.
    std::int32_t m_bSections[kSections] = {1, 1, 1, 1, 1, 1};
    std::int32_t m_bDrugsSection = 1;
    std::int32_t m_bShowLight = 0;
    std::int32_t m_bShowDescription = 0;
    std::int32_t m_bShowID = 1;
    std::int32_t m_bShowGain = 0;
    std::int32_t m_nGroupShown = -1;       // the group the group view shows; not stored
    std::int32_t m_nUiResponsiveness = 10; // carried by the configuration, read by nothing; not stored
};
