#include "view/ViewState.h"

ViewState::ViewState() : m_Search(std::make_unique<OSearch>()) {}
