// A document for benchmarks of views: it holds the model data and tells its views, and
// answers the rest with nothing, so that a view can be shown and run without the
// application.
#pragma once

#include "modelbase/AxonettaData.h"
#include "modelbase/DocumentBase.h"

#include <QString>
#include <memory>

class BenchDocument : public CDocumentBase {
public:
    // passwordAnswer is what CheckPassword says every time.
    explicit BenchDocument(std::unique_ptr<CAxonettaData> data = nullptr, int passwordAnswer = 1)
        : m_passwordAnswer(passwordAnswer)
    {
        m_pData = std::move(data);
    }
    int CheckPassword() override { return m_passwordAnswer; }
    const QString& GetTitle() const override { return m_title; }
    const QString& GetPathName() const override { return m_title; }
    void SetNotesRtf(const QByteArray&) override {}
    void OnSetPassword() override {}

private:
    QString m_title;
    int m_passwordAnswer;
};
