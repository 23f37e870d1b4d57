// A loadable module that is not the engine: it lacks the factory.
extern "C" __attribute__((visibility("default"))) int ravu_not_an_engine()
{
    return 1;
}
