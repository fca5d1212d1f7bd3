#pragma once

#include "customer_fixture.h"
#include "customers/ui/customer_views.h"
#include "platform/ui/qt/qt_screens.h"
#include "support/qt_support.h"

namespace quorvane::testing {

/// The customer fixture under Qt: the customer views registered in `m_screens`, whose forms
/// run the steps a test puts in `m_steps` as they are shown.
class CustomerViewTest : public QtTestApplication, public CustomerTest {
protected:
    void SetUp() override {
        CustomerTest::SetUp();
        customers::registerCustomerViews(m_screens);
    }

    platform::QtScreens m_screens;
    FormSteps m_steps{m_screens};
};

}  // namespace quorvane::testing
