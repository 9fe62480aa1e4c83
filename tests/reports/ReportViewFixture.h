#pragma once

#include "ReportSamples.h"
#include "model/BedrockSoil.h"
#include "platform/ui/QtPrompter.h"
#include "reports/CNoteView.h"
#include "reports/ReportCommand.h"
#include "reports/ReportPicture.h"
#include "reports/ViewPicture.h"
#include "tests/support/InstalledPack.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestCatalogue.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestOffice.h"
#include "view/CTolvenhartView.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

// Views of the sample projects as the program opens them, with the English
// pack, a scripted prompter, the test catalogue, the rich-text template and the
// view's drawing in reports; each test writes in a folder of its own. A test
// sets the report command's host it needs.
class ReportViewFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { reporttests::OpenStandardsAndWords(); }

    ReportViewFixture() : pack(ENGLISH_PACK)
    {
        QtPrompter::setCurrent(&prompter);
        FillTestCatalogue(catalogue);
        FillTestCatalogue(g_ProductCatalogue);
        SetBedrockSoilDefaults(bedrock);
        services.prompter = &prompter;
        services.products = &catalogue;
        services.bedrockSoil = &bedrock;
        services.renderReportPicture = [](DocumentView& view, ReportPicture& picture) {
            const auto* projectView = dynamic_cast<const CTolvenhartView*>(&view);
            return projectView && RenderViewPicture(*projectView, picture);
        };
        folder = testfiles::outputDir();
        g_ReportFile = reporttests::TemplatePath("rtf");
    }
    ~ReportViewFixture() override
    {
        ReportCommand::SetHost({});
        QtPrompter::setCurrent(nullptr);
        g_ReportFile.clear();
        g_ProductCatalogue.clear();
    }

    // The report command's host as the program sets it, its office the
    // LibreOffice the test program's cases share (the command's quit leaves it
    // running); the file it would show added to `shown`.
    static void HostLibreOffice(QStringList& shown)
    {
        ReportCommand::Host host;
        host.startOffice = [] { return LeaseTestOffice(); };
        host.showFile = [&shown](const QString& path) { shown << path; };
        ReportCommand::SetHost(host);
    }

    // A view on a sample, its project named <folder>/<name><suffix>.grx.
    CTolvenhartView* OpenSample(const char* sample, const QString& suffix = QString())
    {
        CTolvenhartView* view = CTolvenhartView::Create(
            services, testfiles::dataPath(QStringLiteral("document/") + QString::fromLatin1(sample)));
        if (!view)
            return nullptr;
        views.emplace_back(view);
        view->resize(900, 600);
        QString name = QString::fromLatin1(sample);
        name.chop(4);
        view->document().SetPathName(folder + u'/' + name + suffix + ".grx");
        view->document().SetTitle(name + ".grx");
        return view;
    }

    InstalledPack pack;
    ScriptedPrompter prompter;
    ProductCatalogue catalogue;
    OSoil bedrock;
    DocumentServices services;
    QString folder;
    std::vector<std::unique_ptr<CTolvenhartView>> views;
    std::vector<std::unique_ptr<CNoteView>> notes;
};
