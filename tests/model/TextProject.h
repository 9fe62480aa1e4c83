#pragma once

#include "model/BlockTextRecords.h"
#include "model/GabionTextRecords.h"
#include "model/LoadTextRecords.h"
#include "model/OBlock.h"
#include "model/OForce.h"
#include "model/OGabionWall.h"
#include "model/OOstrel.h"
#include "model/OPressure.h"
#include "model/OSoil.h"
#include "model/OStrata.h"
#include "model/OWater.h"
#include "model/OstrelTextRecords.h"
#include "model/SoilTextRecords.h"
#include "model/TagReader.h"
#include "model/TagWriter.h"
#include "model/TextFields.h"
#include "model/TextRecords.h"

#include <QBuffer>

#include <memory>
#include <vector>

// The objects of a project text as a minimal project reader holds them: found
// by name or created, then read by their own readers. Enough to drive the
// object records in tests; the document's own reader does more.
struct TextProject
{
    std::vector<std::unique_ptr<OSoil>> soils;
    std::vector<std::unique_ptr<OStrata>> strata;
    std::vector<std::unique_ptr<OWater>> waters;
    std::vector<std::unique_ptr<OForce>> forces;
    std::vector<std::unique_ptr<OPressure>> pressures;
    std::vector<std::unique_ptr<OGabionWall>> gabionWalls;
    std::vector<std::unique_ptr<OBlock>> blocks;
    std::vector<std::unique_ptr<OOstrel>> ostrels;
    float seismicKh = 0.0f;
    // Given to the Ostrel reader.
    FacingLoader loadFacing;
    // Tag of the record that stopped reading (empty at the end of the file).
    QString stoppedAt;

    template <class T>
    static T& findOrCreate(std::vector<std::unique_ptr<T>>& list, const QString& name)
    {
        for (auto& object : list) {
            if (object->Name.compare(name, Qt::CaseInsensitive) == 0)
                return *object;
        }
        list.push_back(std::make_unique<T>());
        list.back()->Name = name;
        return *list.back();
    }

    SoilByName soilByName()
    {
        return [this](const QString& name) { return FindOrCreateSoil(name, soils); };
    }

    // Reads records until the end (true) or a record it does not know (false).
    bool read(QByteArray bytes)
    {
        QBuffer file(&bytes);
        file.open(QIODevice::ReadOnly);
        file.skip(2); // byte-order mark
        TagReader in(file);
        in.ReadTagLine();
        for (;;) {
            in.Keywords = ProjectTextKeywords();
            const int keyword = in.MatchTagKeyword();
            const QString name = in.TextValue();
            switch (keyword) {
            case -1:
                stoppedAt.clear();
                return true;
            case 1:
                ReadText(in, findOrCreate(soils, name));
                break;
            case 2:
                ReadText(in, findOrCreate(strata, name), soilByName());
                break;
            case 3:
                ReadText(in, findOrCreate(waters, name));
                break;
            case 5:
            case 6:
            case 7: {
                OForce& force = findOrCreate(forces, name);
                force.Type = keyword == 5   ? OForce::kLinear
                             : keyword == 6 ? OForce::kSingle
                                            : OForce::kTie;
                ReadText(in, force);
                break;
            }
            case 4:
                ReadText(in, findOrCreate(blocks, name), soilByName());
                break;
            case 8:
                ReadText(in, findOrCreate(pressures, name));
                break;
            case 9:
                ReadFloatField(in.Value, seismicKh);
                in.ReadTagLine();
                break;
            case 11:
                ReadText(in, findOrCreate(gabionWalls, name), soilByName());
                break;
            case 12:
                ReadText(in, findOrCreate(ostrels, name), soilByName(), loadFacing);
                break;
            default:
                stoppedAt = in.Tag;
                return false;
            }
        }
    }

    // Every object in the project writer's order, after a byte-order mark.
    QByteArray write() const
    {
        QBuffer file;
        file.open(QIODevice::WriteOnly);
        TagWriter out(file);
        out.WriteByteOrderMark();
        for (const auto& object : soils)
            WriteText(out, *object);
        for (const auto& object : strata)
            WriteText(out, *object);
        for (const auto& object : waters)
            WriteText(out, *object);
        for (const auto& object : blocks)
            WriteText(out, *object);
        for (const auto& object : gabionWalls)
            WriteText(out, *object);
        for (const auto& object : ostrels)
            WriteText(out, *object);
        for (const auto& object : forces)
            WriteText(out, *object);
        for (const auto& object : pressures)
            WriteText(out, *object);
        return file.data();
    }
};
