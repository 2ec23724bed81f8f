// Placeholder until the score sheet lands.
#include "drill/CPelkoView.h"

void CPelkoView::OnRecord() {}
