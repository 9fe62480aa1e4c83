/*
 * A test view that attaches itself to a document when built and detaches when destroyed, so
 * reports can query it. Most overrides do nothing. Its analysis, name and water flag come from
 * public fields a test may change, and it shows only the soil table.
 */
#pragma once

#include "document/CTolvenhartDoc.h"
#include "document/DocumentView.h"
#include "model/OAashto.h"
#include "model/OSearch.h"

#include <memory>

namespace reporttests {

// A view as a report sees it: its analysis, name, water flag and tables.
class ReportView : public DocumentView
{
public:
    explicit ReportView(CTolvenhartDoc& doc) : m_doc(doc) { m_doc.AttachView(this); }
    ~ReportView() override { m_doc.DetachView(this); }
    void OnUpdate(int) override {}
    void WriteText(TagWriter&) const override {}
    bool ReadText(TagReader&) override { return false; }
    void PresetNewProjectMapping() override {}
    void TakeAashtoAnalysis(std::unique_ptr<OAashto>, const QString&) override {}
    OSearch* Analysis() override { return &analysis; }
    bool ShowsTable(ReportTable table) const override { return table == ReportTable::Soil; }
    QString ViewName() const override { return name; }
    int WaterFlag() const override { return water; }

    OSearch analysis;
    QString name = QStringLiteral("View 1");
    int water = 1;

private:
    // Held by reference, so the document must outlive the view, whose destructor detaches from it.
    CTolvenhartDoc& m_doc;
};

} // namespace reporttests
