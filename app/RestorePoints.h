// Restore points: the whole document (model, parameters, notes) saved to temporary
// files while the user experiments, listed by their times and read back on request.
#pragma once

#include "controls/ExTooltipDialog.h"

#include <QStringList>

class CAxonettaDoc;
class QDateTime;

// Writes the document into a new temporary file (readable by the user only) and
// appends it to the document's list; tells the user when that fails.
void SaveRestorePoint(CAxonettaDoc& doc);
// Lets the user pick a point and reads it back.
void ViewRestorePoints(CAxonettaDoc& doc);

// "date: d/m/y\ttime: h:m:s" of a local time.
QString FormatTimeLabel(const QDateTime& time);
// The label of a file's creation time (its last change where the system keeps none).
QString FormatFileTimeLabel(const QString& path);

class CRestorePointSelect : public CExTooltipDialog {
    Q_OBJECT
public:
    enum { IDD = 57947, IDC_LIST = 2139, IDC_CLEAR_LATER = 1005 };
    explicit CRestorePointSelect(const QStringList& paths, QWidget* parent = nullptr);

    QStringList m_paths;
    int m_nSelected = -1;
    int m_bClearLater = 0;

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
