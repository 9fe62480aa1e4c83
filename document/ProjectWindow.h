#pragma once

#include "document/DocumentView.h"

#include <QWidget>

#include <memory>

class CTolvenhartDoc;
struct DocumentServices;

// The window of a project document in the frame's document area. It owns its
// document and is the document's view until the project view takes that place:
// it repaints on every update and hands its records to the view state the
// services make for it. Closing the window asks to save a modified project,
// then ends the document (a run still going is stopped first).
class ProjectWindow : public QWidget, public DocumentView
{
public:
    // A window on a new project built by the start choice (empty `path`), or on
    // the project file at `path`. Null when no document was made; the document
    // has then told the user why.
    static ProjectWindow* Create(const DocumentServices& services, const QString& path);

    ~ProjectWindow() override;

    CTolvenhartDoc& document() const { return *m_doc; }

    void OnUpdate(int hint) override;
    void WriteText(TagWriter& out) const override;
    bool ReadText(TagReader& in) override;
    void PresetNewProjectMapping() override;
    void TakeAashtoAnalysis(std::unique_ptr<OAashto> aashto, const QString& wallName) override;
    OSearch* Analysis() override;
    void SerializeView(Archive& ar) override;
    QString FrameTitle() const override;
    void SetFrameTitle(const QString& title) override;
    bool IsActiveView() const override;

    // Asks whether to save a modified project (Yes saves, asking for a name
    // when it has none); false when the window is to stay: Cancel, or a save
    // that failed.
    bool SaveModified();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    explicit ProjectWindow(std::unique_ptr<CTolvenhartDoc> doc);

    std::unique_ptr<CTolvenhartDoc> m_doc;
    // The view's state without a window; null when the services make none.
    std::unique_ptr<DocumentView> m_state;
};
