// "Puzzle": what a teacher lets a student of the network see and change (the access
// flags), the lock of the view configuration and the full edit of spin buttons. It starts
// from the network's values and writes them back only on OK.
#pragma once

#include "views/FlagsDialog.h"

class CNetworkData;

class CNetworkHideShow : public CFlagsDialog {
    Q_OBJECT
public:
    enum { IDD = 58201 };
    explicit CNetworkHideShow(CNetworkData& data, QWidget* parent = nullptr);
};
