#include "series.h"

int main() {
    return answer_each("series-posttest", write_posttest);
}
