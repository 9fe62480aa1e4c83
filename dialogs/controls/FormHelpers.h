#pragma once

#include <QString>

class PropertyPage;
class QWidget;

// Small things the dialogs and wizard pages do to their controls by id.

// Puts the focus on a control, its whole text selected when asked.
void FocusControl(QWidget* root, int id, bool selectAll = false);
// Appends a unit or other suffix to a label's text.
void AppendToLabel(QWidget* root, int id, const QString& suffix);
// Shows a picture of the picture folder in a page's picture control.
void ShowPagePicture(PropertyPage& page, int id, const QString& file);
// Sets the buttons of the wizard the page is in (nothing outside a wizard).
void PostWizardButtons(PropertyPage& page, int flags);
