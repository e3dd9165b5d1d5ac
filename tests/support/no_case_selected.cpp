// Linked into every test program: a test filter that selects none of the
// program's cases (a typo in GTEST_FILTER) fails the program and says so,
// instead of passing with nothing tested.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

namespace
{

struct no_case_selected_check : testing::EmptyTestEventListener
{
    void OnTestProgramEnd(const testing::UnitTest &unit_test) override
    {
        if (unit_test.total_test_count() == 0 || unit_test.test_to_run_count() > 0)
            return;
        printf("No test case of this program matches the filter \"%s\" (GTEST_FILTER or --gtest_filter): "
               "nothing was tested. Its cases: --gtest_list_tests.\n",
               testing::GTEST_FLAG(filter).c_str());
        fflush(stdout);
        _exit(1);
    }
};

const bool registered = (testing::UnitTest::GetInstance()->listeners().Append(new no_case_selected_check), true);

} // namespace
