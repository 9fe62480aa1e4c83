#pragma once

// Projects and calculation outputs of growing size for the engine benchmarks: the
// sample projects of the tests with their walls repeated side by side, and
// captures of the calculation program with many slip surfaces.

#include "document/CTolvenhartDoc.h"
#include "document/DocumentServices.h"
#include "model/BedrockSoil.h"
#include "model/OGabionWall.h"
#include "model/OSoil.h"
#include "standards/ProductCatalogue.h"
#include "support/QuietWizards.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace bench {

// The sample project `name` of tests/data/document (block.txt, gabion.txt,
// ostrel.txt, slope.txt) with its walls repeated `copies` times, each copy
// `period` metres to the right of the one before, and its strata lengthened to
// run under all of them. Copies after the first are renamed "<name>_<i>".
QString ScaledProjectText(const char* name, int copies, double period = 40.0);

// Services of a document without windows: the test products, the bedrock soil.
class Services
{
public:
    Services();
    DocumentServices services;

private:
    OSoil m_bedrock;
    ProductCatalogue m_catalogue;
};

// A project text written to a temporary folder, kept while the object lives.
class ProjectFile
{
public:
    ProjectFile(const char* name, int copies);
    const QString& Path() const { return m_path; }
    qint64 Size() const;

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// A document read from a project file, the section rebuilt and its profile known.
std::unique_ptr<CTolvenhartDoc> OpenProject(Services& services, const ProjectFile& file);

// The capture of a run (lines as the relays store them) with `surfaces` slip
// surfaces of type 0, each of `points` points and one safety factor.
QByteArray SurfaceCapture(int surfaces, int points);
// The same output as the program writes it, before the relay.
QByteArray SurfaceProgramOutput(int surfaces, int points);

// The wall manager's OK: the middle gabion wall moved by 1 cm, its corners
// computed again, as the wall sheet does before it hands the wall back.
class MoveMiddleWall : public QuietWizards
{
public:
    bool ManageGabionWalls(CTolvenhartDoc& doc) override
    {
        if (doc.m_GabionWalls.empty())
            return false;
        OGabionWall& wall = *doc.m_GabionWalls[doc.m_GabionWalls.size() / 2];
        wall.OriginX += m_step;
        m_step = -m_step;
        m_ok = wall.ComputeCorners().ok();
        return m_ok;
    }

    bool m_ok = true;

private:
    float m_step = 0.01f;
};

// Lines of `bytes` counted by finding each line feed: the floor of every reader.
qsizetype CountLines(const QByteArray& bytes);

} // namespace bench
