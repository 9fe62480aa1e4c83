#pragma once

#include <vector>

class LinkBase;

// An object that non-owning links (ObjectLink) may refer to. When it dies, every
// link that still refers to it is cleared, so no reference can dangle. A copy of
// a target is a new object: no link refers to it yet.
class LinkTarget
{
public:
    LinkTarget() = default;
    LinkTarget(const LinkTarget&) {}
    LinkTarget& operator=(const LinkTarget&) { return *this; }
    ~LinkTarget();

    // Number of links that refer to this object now.
    int incomingLinkCount() const { return static_cast<int>(m_links.size()); }

private:
    friend class LinkBase;
    std::vector<LinkBase*> m_links;
};
