# Read by CTest before it starts any test, so every test inherits it (those
# that gtest_discover_tests adds at test time too). Mesa keeps a shader cache
# in the home directory: a test would read what an earlier run left there and
# write to it. Without it the suite takes about 3 % longer than with a warm
# cache, and less than with a cold one.
set(ENV{MESA_SHADER_CACHE_DISABLE} true)
