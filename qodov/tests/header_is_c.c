/* Applications in C include the header too. */
#include "qodov.h"

const char* DescribeFromC(void) {
    const QODOV_RUN_OPTS options = {.version = 3};
    return QoDov_GetErrorDesc(QoDov_Run(0, 0, 0, &options));
}
