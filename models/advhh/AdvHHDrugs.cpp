/*
 * Runs the dialog that edits the drugs' names and blocked elements, and checks the typed lists.
 * The constructor copies the model's drugs into the dialog's own strings, DoDataExchange moves
 * those to and from the edits, and OnOK writes them to the model once CheckDrugList has accepted
 * each list. Up to that point the model is untouched, so Cancel has nothing to undo.
 */
#include "models/advhh/AdvHHDrugs.h"

#include "controls/FormTable.h"
#include "models/advhh/AdvHHData.h"
#include "platform/CFormat.h"

#include <QRegularExpression>
#include <climits>

namespace {

using K = FormKind;

// The edit ids must run without a gap from IDC_NAME1 and IDC_LIST1, because the code reaches a row
// as base + i: drug 3 has i = 2, hence name 1549 and list 1663.
constexpr FormControl kDrugsForm[] = {
    {0, K::Static, "Name", nullptr, {0, 1}},
    {0, K::Static, "Blocks", nullptr, {0, 2}},
    {0, K::Static, "1", nullptr, {1, 0}},
    {1547, K::Edit, "", nullptr, {1, 1}},
    {1661, K::Edit, "", nullptr, {1, 2}},
    {0, K::Static, "2", nullptr, {2, 0}},
    {1548, K::Edit, "", nullptr, {2, 1}},
    {1662, K::Edit, "", nullptr, {2, 2}},
    {0, K::Static, "3", nullptr, {3, 0}},
    {1549, K::Edit, "", nullptr, {3, 1}},
    {1663, K::Edit, "", nullptr, {3, 2}},
    {0, K::Static, "4", nullptr, {4, 0}},
    {1550, K::Edit, "", nullptr, {4, 1}},
    {1664, K::Edit, "", nullptr, {4, 2}},
    {0, K::Static, "5", nullptr, {5, 0}},
    {1551, K::Edit, "", nullptr, {5, 1}},
    {1665, K::Edit, "", nullptr, {5, 2}},
    {0, K::Static, "Cd⁺⁺ blocks voltage-dependent and synaptic calcium channels", nullptr, {6, 0, 1, 3}},
    {1, K::DefaultButton, "OK", nullptr, kButtonRow},
    {2, K::Button, "Cancel", nullptr, kButtonRow},
};
static_assert(HasUniqueIds(kDrugsForm));

// Looks at the first character only, so "-3", "1.5" and "2A" count as attempts at a number and get
// the message about channels. The token must not be empty.
bool DrugTokenIsNumber(const QString& token)
{
    const QChar c = token.front();
    return c.isDigit() || c == u'-' || c == u'+' || c == u'.';
}

} // namespace

// Stops at the first bad token. A list without tokens passes, so a drug may block nothing.
QString CheckDrugList(const QString& list, int channelCount)
{
    static const QRegularExpression separators(QStringLiteral("[ ,]+"));
    for (const QString& token : list.toUpper().split(separators, Qt::SkipEmptyParts)) {
        if (DrugTokenIsNumber(token)) {
            static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
            if (!digits.match(token).hasMatch())
                return FormatC("Enter space-separated values in range 1 - %d for voltage-dependent channels, A-E "
                               "for synapses.",
                               channelCount);
            // Channel numbers start at 1: "0" names no channel either.
            bool ok = false;
            const int id = token.toInt(&ok);
            // Digits alone can still overflow an int: 99999999999 makes toInt fail, and the
            // message then shows INT_MAX. With 4 channels, 4 passes and 5 is refused.
            if (!ok || id < 1 || id > channelCount)
                return FormatC("You have specified a voltage-dependent channel ID (%d) that does not "
                               "exist.\nEnter space-separated range 1 - %d.",
                               ok ? id : INT_MAX, channelCount);
            continue;
        }
        // One letter, the whole token: "PUMP" or "AB" name nothing.
        if (token.size() != 1 || !QStringLiteral("ABCDEP").contains(token.front()))
            return QStringLiteral("You have specified a letter ID (%1) that cannot exist\nEnter space-separated range "
                                  "A - E for synapses, or P for the sodium pump.")
                .arg(token);
    }
    return {};
}

CAdvHHDrugs::CAdvHHDrugs(CAdvHHData& data, QWidget* parent) : CExTooltipDialog(IDD, parent), m_data(data)
{
    setWindowTitle(QStringLiteral("Define drugs"));
    BuildForm(this, kDrugsForm);
    for (int i = 0; i < kDrugs; ++i) {
        m_strList[i] = data.m_drugs[i].list;
        m_strName[i] = data.m_drugs[i].name;
    }
}

bool CAdvHHDrugs::OnInitDialog()
{
    CExTooltipDialog::OnInitDialog();
    for (int i = 0; i < kDrugs; ++i) {
        AddTooltip(IDC_NAME1 + i, QStringLiteral("The name of the drug"));
        AddTooltip(IDC_LIST1 + i, QStringLiteral("Element blocked: ID for  voltage-dependent channel, A-E for "
                                                 "synapse, P for Na/K exchange pump"));
    }
    UpdateData(false);
    return true;
}

void CAdvHHDrugs::DoDataExchange(CDataExchange* pDX)
{
    for (int i = 0; i < kDrugs; ++i) {
        DDX_Text(pDX, IDC_NAME1 + i, m_strName[i]);
        DDX_Text(pDX, IDC_LIST1 + i, m_strList[i]);
    }
}

void CAdvHHDrugs::OnOK()
{
    if (!UpdateData(true))
        return;
    const int channels = m_data.m_neuron.ChannelCount();
    for (QString& list : m_strList) {
        // CheckDrugList upper-cases only its own copy, so the list is converted here for the model
        // to receive capitals.
        list = list.toUpper();
        const QString fault = CheckDrugList(list, channels);
        if (!fault.isEmpty()) {
            AfxMessageBox(fault, MB_OK | MB_ICONWARNING);
            // Leaves the dialog open with the user's text still in the edits.
            return;
        }
    }
    // A separate loop after all checks: storing inside the first one could leave the model with
    // some drugs new and some old.
    for (int i = 0; i < kDrugs; ++i) {
        m_data.m_drugs[i].list = m_strList[i];
        m_data.m_drugs[i].name = m_strName[i];
    }
    EndDialog(IDOK);
}
