#include "app/AboutDlg.h"

#include "app/AppState.h"
#include "platform/Controls.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {
const char* const kChooserLabels[kModelCount] = {
    "1: Hodgkin-Huxley", "2: Goldman", "3: Membrane Patch", "4: Passive Conduction",
    "5: Network", "6: Advanced HH", "7: Wilson Cowan",
};
}  // namespace

CAboutDlg::CAboutDlg(bool startup, int presetModel, QWidget* parent)
    : CExTooltipDialog(IDD, parent), m_nModel(presetModel), m_bStartup(startup)
{
    setWindowTitle(QStringLiteral("About Axonetta"));
    auto* layout = new QGridLayout(this);
    auto* title = new QLabel(QStringLiteral("<h2>Axonetta</h2><p>Neurophysiology by simulation</p>"), this);
    layout->addWidget(title, 0, 0, 1, 2);
    if (startup) {
        for (int n = 1; n <= kModelCount; ++n) {
            auto* button = new QPushButton(QString::fromLatin1(kChooserLabels[n - 1]), this);
            button->setFocusPolicy(Qt::NoFocus);
            SetDlgCtrlID(button, IDC_MODEL_FIRST + n - 1);
            layout->addWidget(button, 1 + (n - 1) / 2, (n - 1) % 2);
            AddCommand(UINT(IDC_MODEL_FIRST + n - 1), [this, n] { ChooseByNumber(n); });
        }
    } else {
        auto* cont = new QPushButton(QStringLiteral("Continue"), this);
        SetDlgCtrlID(cont, IDC_CONTINUE);
        layout->addWidget(cont, 1, 0, 1, 2);
        AddCommand(IDC_CONTINUE, [this] { EndDialog(IDOK); });
    }
}

void CAboutDlg::ChooseByNumber(int chooserNumber)
{
    const int model = ModelFromChooserNumber(chooserNumber);
    m_nModel = model < 0 ? 0 : model;
    EndDialog(IDOK);
}

void CAboutDlg::ChooseByKey(int key)
{
    ChooseByNumber(key >= Qt::Key_1 && key <= Qt::Key_7 ? key - Qt::Key_0 : 1);
}

void CAboutDlg::keyPressEvent(QKeyEvent* event)
{
    ChooseByKey(event->key());
}

void CAboutDlg::reject()
{
    // Only the close box cancels; Escape is a key like any other.
    EndDialog(IDCANCEL);
}
