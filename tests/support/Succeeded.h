#pragma once

#include "platform/Result.h"

#include <gtest/gtest.h>

// ASSERT_TRUE(Succeeded(result)): a failure prints the error's message, so that
// a log says why the office (or any layer) refused.
template <class T>::testing::AssertionResult Succeeded(const Result<T>& result)
{
    if (result.ok())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << result.error().message.toStdString();
}
