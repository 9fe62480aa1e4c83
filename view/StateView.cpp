#include "view/StateView.h"

#include "document/CTolvenhartDoc.h"
#include "model/OAashto.h"
#include "view/PageMetafile.h"

StateView::StateView(CTolvenhartDoc& doc, bool attach) : m_doc(doc), m_attached(attach)
{
    if (m_attached)
        m_doc.AttachView(this);
}

StateView::~StateView()
{
    if (m_attached)
        m_doc.DetachView(this);
}

void StateView::WriteText(TagWriter& out) const
{
    m_state.WriteText(out);
}

bool StateView::ReadText(TagReader& in)
{
    return m_state.ReadText(in, &m_doc);
}

// The mapping that shows a project a wizard has just built.
void StateView::PresetNewProjectMapping()
{
    WDCParams& params = m_state.m_WorkParams;
    params.XMin = -60000;
    params.YMin = -60000;
    params.ScaleX = params.ScaleY = 0.008;
    params.OffsetX = 1500;
    params.OffsetY = -12500;
    params.OriginX = params.OriginY = 0;
    m_state.m_bPresetParams = true;
}

void StateView::TakeAashtoAnalysis(std::unique_ptr<OAashto> aashto, const QString& wallName)
{
    OSearch& search = *m_state.m_Search;
    search.Aashto = std::move(aashto);
    search.AashtoWallName = wallName;
    search.AashtoWall = m_doc.FindBlockWall(wallName);
    search.Params.Kind = SearchParameters::KindAashtoCheck;
}

void StateView::SerializeView(Archive& ar)
{
    m_state.Serialize(ar);
}

QByteArray StateView::RenderMetafile() const
{
    return PageMetafile::Render(m_doc, m_state, m_state.m_strViewName);
}
