#pragma once

#include <QString>

// Provisional soil until the model classes land.
class OSoil
{
public:
    QString Name;
};
