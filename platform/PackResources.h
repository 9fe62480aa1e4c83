#pragma once

#include <QString>

#include <vector>

// One item of a menu of the language pack: a command (id > 0), a separator or a
// pop-up with its own items. The text carries "&" before the mnemonic letter.
struct MenuItemResource
{
    QString text;
    int id = 0;
    bool separator = false;
    std::vector<MenuItemResource> items;

    bool isPopup() const { return !separator && id == 0; }
};

// A menu bar of the language pack: its top-level pop-ups in order.
struct MenuResource
{
    std::vector<MenuItemResource> items;
};

// One accelerator: a key sequence in Qt's portable text form ("Ctrl+N") and its command.
struct AcceleratorResource
{
    QString key;
    int id = 0;
};

// One button of a toolbar: a command with its image, a separator, or a placeholder
// that the program replaces by a control of its own (the id is the control's).
struct ToolbarButtonResource
{
    int id = 0;
    QString image;
    bool separator = false;
    bool placeholder = false;
};
