use strict;
use warnings;

my %ages = (alice => 30, bob => 25);
foreach my $name (sort keys %ages) {
    print "$name is $ages{$name}\n";
}
