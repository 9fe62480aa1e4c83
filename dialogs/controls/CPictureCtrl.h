#pragma once

#include <QLabel>

// A static control that shows a picture file stretched over its whole rectangle
// (the aspect ratio is not kept).
class CPictureCtrl : public QLabel
{
    Q_OBJECT
public:
    explicit CPictureCtrl(QWidget* parent = nullptr);

    // 1 when loaded; 0 when the file cannot be read, and the previous picture stays.
    int LoadPicture(const QString& path);
};
