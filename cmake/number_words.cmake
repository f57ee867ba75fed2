# The numbers as the texts write them, from zero: the count of the programs is one of them.
set(number_words zero one two three four five six seven eight nine ten eleven twelve thirteen
    fourteen fifteen sixteen seventeen eighteen nineteen twenty)
