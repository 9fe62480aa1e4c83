#pragma once

#include "platform/ui/QtPrompter.h"

// Message boxes of the dialogs go to the given (scripted) prompter for the
// lifetime of the object, for one test.
class PrompterOverride
{
public:
    explicit PrompterOverride(Prompter& p) { QtPrompter::setCurrent(&p); }
    ~PrompterOverride() { QtPrompter::setCurrent(nullptr); }
    PrompterOverride(const PrompterOverride&) = delete;
    PrompterOverride& operator=(const PrompterOverride&) = delete;
};
