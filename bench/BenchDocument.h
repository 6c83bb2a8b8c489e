// A document for benchmarks of views: it holds the model data and answers the rest with
// nothing, so that a view can be shown and run without the application.
#pragma once

#include "app/base/DocumentBase.h"

#include <QString>

class BenchDocument : public CDocumentBase {
public:
    void UpdateAllViews(int) override {}
    int CheckPassword() override { return 1; }
    const QString& GetTitle() const override { return m_title; }
    const QString& GetPathName() const override { return m_title; }
    void SetNotesRtf(const QByteArray&) override {}
    void OnSetPassword() override {}

private:
    QString m_title;
};
