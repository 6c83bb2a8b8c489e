// "Define drugs": the names of the five drugs and what each blocks (channel numbers,
// synapse letters A to E, P for the sodium pump). Modal; nothing is stored until every
// list passes.
#pragma once

#include "controls/ExTooltipDialog.h"

#include <QString>

class CAdvHHData;

// Checks a blocked-element list (upper case, tokens split at blanks and commas) against a
// neuron of channelCount channels: empty when every token is a channel number from 1 to
// channelCount, a letter A to E or P; otherwise the message that names the first fault.
QString CheckDrugList(const QString& list, int channelCount);

class CAdvHHDrugs : public CExTooltipDialog {
    Q_OBJECT
public:
    enum { IDD = 57895, IDC_NAME1 = 1547, IDC_LIST1 = 1661 };
    static constexpr int kDrugs = 5;

    CAdvHHDrugs(CAdvHHData& data, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    QString m_strList[kDrugs];
    QString m_strName[kDrugs];

private:
    CAdvHHData& m_data; // the document's; not owned
};
