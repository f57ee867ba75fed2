#include "series.h"

int main() {
    return answer_each("series-pretest", write_pretest);
}
