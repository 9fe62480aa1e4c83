#pragma once

#include "document/DocumentView.h"
#include "view/ViewState.h"

class CTolvenhartDoc;

// A view of a project document without a window: its state (page, zoom,
// switches, analysis) and its records in the project file and the project
// text. What a window on the document delegates its records to, and what a
// document opened without windows is given as its views.
class StateView : public DocumentView
{
public:
    // With `attach`, the view attaches itself to `doc` now and detaches itself
    // when it dies; otherwise the window that holds it is the attached view.
    StateView(CTolvenhartDoc& doc, bool attach);
    ~StateView() override;
    StateView(const StateView&) = delete;
    StateView& operator=(const StateView&) = delete;

    ViewState& State() { return m_state; }
    const ViewState& State() const { return m_state; }

    void OnUpdate(int) override {}
    void WriteText(TagWriter& out) const override;
    bool ReadText(TagReader& in) override;
    void PresetNewProjectMapping() override;
    void TakeAashtoAnalysis(std::unique_ptr<OAashto> aashto, const QString& wallName) override;
    OSearch* Analysis() override { return m_state.m_Search.get(); }
    void SerializeView(Archive& ar) override;
    QString FrameTitle() const override { return m_frameTitle; }
    void SetFrameTitle(const QString& title) override { m_frameTitle = title; }
    // Without a window there is no picture decoder: pictures are left out.
    QByteArray RenderMetafile() const override;

private:
    CTolvenhartDoc& m_doc;
    bool m_attached;
    QString m_frameTitle;
    ViewState m_state;
};
