#include "model/ObjectLink.h"

#include <algorithm>

LinkBase::LinkBase(const LinkBase& other)
{
    setTarget(other.m_target);
}

LinkBase& LinkBase::operator=(const LinkBase& other)
{
    if (this != &other)
        setTarget(other.m_target);
    return *this;
}

LinkBase::~LinkBase()
{
    setTarget(nullptr);
}

void LinkBase::setTarget(LinkTarget* target)
{
    if (target == m_target)
        return;
    if (m_target) {
        auto& links = m_target->m_links;
        links.erase(std::remove(links.begin(), links.end(), this), links.end());
    }
    m_target = target;
    if (m_target)
        m_target->m_links.push_back(this);
}
