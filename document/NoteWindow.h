#pragma once

// The window of the Note document that holds a project's report, as the project
// document sees it. The framework owns the Note document; the project document
// only asks its window to close when the project goes away.
class NoteWindow
{
public:
    virtual ~NoteWindow() = default;

    // Destroys the Note view's frame window.
    virtual void CloseFrame() = 0;
};
