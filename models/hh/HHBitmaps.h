// The pictures on the Hodgkin-Huxley setup form: the drug buttons (a dropper over the
// bath, idle or letting a drop fall, each also with a focus frame) and the thermometer.
#pragma once

#include <QPixmap>

enum HHBitmapId {
    IDB_DRUG_ON = 346,
    IDB_DRUG_ON_FOCUS = 347,
    IDB_DRUG_OFF = 348,
    IDB_DRUG_OFF_FOCUS = 349,
    IDB_THERMOMETER = 350,
};

// The picture of an id above; a null pixmap for any other.
QPixmap HHBitmap(int id);
