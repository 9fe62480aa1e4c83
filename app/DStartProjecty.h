#pragma once

#include "platform/ui/Dialog.h"

// The start-project dialog: six picture buttons, each of which chooses a kind of
// project and closes the dialog with OK. The choice stays -1 when the dialog is
// closed otherwise.
class DStartProjecty : public Dialog
{
    Q_OBJECT
public:
    // Pictures come from `pictureFolder`; a missing picture leaves its button bare.
    explicit DStartProjecty(const QString& pictureFolder, QWidget* parent = nullptr);

    int m_nChoice = -1;

    // The buttons with their pictures and choices, in the order of the choices' meaning.
    struct Button
    {
        int controlId;
        const char* picture;
        int choice;
    };
    static const Button kButtons[6];

protected:
    bool onInitDialog() override;

private:
    QString m_pictureFolder;
};
