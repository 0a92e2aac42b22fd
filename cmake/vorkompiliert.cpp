// Compiles the precompiled header of its kind (cmake/vorkompiliert.cmake); nothing else.
