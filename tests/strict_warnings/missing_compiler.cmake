# Stands for a compiler that was not found, so that its checks fail rather than pass unseen.
message(FATAL_ERROR "${COMPILER_NAME} was not found: install it, these warnings must be checked with it")
