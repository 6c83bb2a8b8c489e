// Finding a control by its id in a form of 300 controls (30 groups of edits, boxes and
// checks, as a large setup form has), through each window's id map, against the search of
// every descendant that it replaced.
#include "platform/Controls.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
constexpr int kGroups = 30;
constexpr int kPerGroup = 10;
constexpr int kFirstId = 1000;
constexpr int kControls = kGroups * kPerGroup;

std::unique_ptr<QDialog> MakeForm()
{
    auto form = std::make_unique<QDialog>();
    auto* layout = new QVBoxLayout(form.get());
    int id = kFirstId;
    for (int g = 0; g < kGroups; ++g) {
        auto* group = new QGroupBox(QStringLiteral("Group %1").arg(g));
        auto* rows = new QVBoxLayout(group);
        for (int c = 0; c < kPerGroup; ++c) {
            QWidget* control = nullptr;
            if (c % 5 == 3)
                control = new QComboBox;
            else if (c % 5 == 4)
                control = new QCheckBox(QStringLiteral("Check"));
            else
                control = new QLineEdit;
            SetDlgCtrlID(control, id++);
            rows->addWidget(control);
        }
        layout->addWidget(group);
    }
    return form;
}

// The search the map replaced: every descendant, child windows included.
QWidget* LinearGetDlgItem(const QWidget* parent, int id)
{
    const auto children = parent->findChildren<QWidget*>();
    for (QWidget* child : children)
        if (GetDlgCtrlID(child) == id)
            return child;
    return nullptr;
}

template <QWidget* (*Lookup)(const QWidget*, int)> void Lookups(benchmark::State& state)
{
    const auto form = MakeForm();
    int i = 0;
    for (auto _ : state) {
        QWidget* found = Lookup(form.get(), kFirstId + i);
        if (!found)
            state.SkipWithError("control not found");
        benchmark::DoNotOptimize(found);
        i = (i + 1) % kControls;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_GetDlgItem_LinearSearch(benchmark::State& state)
{
    Lookups<LinearGetDlgItem>(state);
}
void BM_GetDlgItem_IdMap(benchmark::State& state)
{
    Lookups<GetDlgItem>(state);
}
} // namespace

BENCHMARK(BM_GetDlgItem_LinearSearch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetDlgItem_IdMap)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
