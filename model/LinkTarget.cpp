#include "model/LinkTarget.h"

#include "model/ObjectLink.h"

LinkTarget::~LinkTarget()
{
    // Copy first: clearing a link edits m_links.
    const std::vector<LinkBase*> links = m_links;
    for (LinkBase* link : links)
        link->forgetTarget();
}
