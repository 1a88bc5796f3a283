# The one version number of the product: the programs' version resources,
# their manifest, mkdist --version and the packages are all made from it.
set(MORVANE_VERSION 1.0.0)
